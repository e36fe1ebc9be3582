#pragma once

#include <QWidget>

class QLabel;

// The borderless start-up picture with a status line.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(const QString& programDir, QWidget* parent = nullptr);
    void setStatus(const QString& text);
    QString status() const;

private:
    QLabel* m_picture;
    QLabel* m_status;
};
