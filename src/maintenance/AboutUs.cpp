/*
 * Builds the whole about dialog in its constructor. It holds an optional picture, two bold lines
 * for the program version and the database version, two links read from the configuration, and an
 * OK button that accepts. The database version is read through MaintenanceStore inside
 * MessageService::guard. It starts empty and is set only inside that guarded call.
 */
#include "AboutUs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "MaintenanceStore.h"
#include "app/Data.h"
#include "app/Desktop.h"
#include "app/MessageService.h"

TfrmAboutUs::TfrmAboutUs(TfrmData& data, QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmAboutUs");
    setWindowTitle(QStringLiteral("关于..."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(368, 266);
    auto* layout = new QVBoxLayout(this);

    // The picture; without a readable file the box is laid out without it
    // (no empty band above the texts).
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    // The picture is looked for under the program directory's Img folder. A missing or unreadable
    // file gives a null pixmap, which hides the label.
    const QPixmap image(QDir(data.programDir()).filePath("Img/About.bmp"));
    if (!image.isNull()) picture->setPixmap(image.scaledToWidth(340, Qt::SmoothTransformation));
    picture->setVisible(!image.isNull());
    layout->addWidget(picture, 0, Qt::AlignHCenter);

    // Each bold label copies its own font and raises only the weight, so other widgets keep the
    // dialog's font.
    auto bold = [this](const QString& text, const char* name) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    layout->addWidget(bold(QStringLiteral("澜拓服装进销存管理软件单机版 ") + QStringLiteral(TARLO_VERSION), "lblProgram"));
    QString version;
    MessageService::guard(this, [&] { version = MaintenanceStore(data.conn()).databaseVersion(); });
    layout->addWidget(bold(QStringLiteral("数据库版本号  ") + version, "lblVersion"));

    // The maker's web page and mail address, opened with the desktop's programs.
    const QString web = data.config().readString("Help", "WebSite", "https://tarlo.example.com/");
    const QString mail = data.config().readString("Help", "Mail", "support@tarlo.example.com");
    auto link = [this](const QString& text, const QUrl& url, const char* name) {
        // The URL and the text are HTML-escaped before going into the anchor, so an & or < in the
        // configured values cannot break the markup.
        auto* label = new QLabel("<a href=\"" + url.toString().toHtmlEscaped() + "\">" + text.toHtmlEscaped() + "</a>", this);
        label->setObjectName(name);
        label->setTextFormat(Qt::RichText);
        label->setCursor(Qt::PointingHandCursor);
        // Clicks are handed to Desktop::open, which opens the link with the desktop's programs.
        connect(label, &QLabel::linkActivated, this, [](const QString& target) { Desktop::open(QUrl(target)); });
        return label;
    };
    layout->addWidget(link(QStringLiteral("网址：") + web, QUrl(web), "lblWeb"));
    layout->addWidget(link(QStringLiteral("邮箱：") + mail, QUrl("mailto:" + mail), "lblMail"));
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName("btnOK");
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Without the picture, the height shrinks to the layout's size hint. The fixed 266 pixels set
    // above left room for the picture's band.
    if (image.isNull()) resize(width(), sizeHint().height());
}
