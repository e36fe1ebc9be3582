#pragma once

#include <QMap>
#include <QString>

#include "app/Windows.h"
#include "masters/MasterEditorWindow.h"

// Runs the editors a list window opens instead of showing them: sets the
// given fields (by column) and saves. Lives for one test.
struct EditorDriver {
    explicit EditorDriver(QMap<QString, QString> values) : values(std::move(values)) {
        previous = Windows::setModalRunner([this](QWidget* w) {
            auto* editor = qobject_cast<MasterEditorWindow*>(w);
            if (!editor) return 0;
            caption = editor->windowTitle();
            for (auto it = this->values.begin(); it != this->values.end(); ++it)
                editor->setValue(it.key(), it.value());
            saved = editor->save();
            return editor->result();
        });
    }
    ~EditorDriver() { Windows::setModalRunner(previous); }
    EditorDriver(const EditorDriver&) = delete;
    EditorDriver& operator=(const EditorDriver&) = delete;

    QMap<QString, QString> values;
    QString caption;
    bool saved = false;
    Windows::ModalRunner previous;
};
