/*
 * Shows and saves the single company row in a dialog of seven line edits. The fields table links
 * each tCompany column to an edit's object name and its label. m_fields keeps the column–edit
 * pairs in that order, and both loading and save() walk them, so the columns and values always
 * line up. DepotStore does the reading and writing. MessageService::guard reports any database
 * error.
 */
#include "Company.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DepotStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

TfrmCompany::TfrmCompany(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("frmCompany");
    setWindowTitle(QStringLiteral("公司信息"));
    // Removes the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* frame = new QGroupBox(QStringLiteral(" 请您如实填写以下信息 "), this);
    auto* form = new QFormLayout(frame);
    const std::tuple<const char*, const char*, const char*> fields[] = {
        {"Company", "Edit_Company", "公司名称:"}, {"Contact", "Edit_Contact", "联系人:"},
        {"Address", "Edit_Address", "联系地址:"}, {"Tel", "Edit_Tel", "联系电话:"},
        {"Fax", "Edit_Fax", "传  真:"},           {"Email", "Edit_Email", "电子信箱:"},
        {"Zip", "Edit_Zip", "邮政编码:"}};
    for (const auto& [column, name, label] : fields) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(name);
        form->addRow(QString::fromUtf8(label), edit);
        m_fields << qMakePair(QString(column), edit);
    }
    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), this);
    ok->setObjectName("btnOK");
    auto* cancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    cancel->setObjectName("btnCancel");
    // With auto-default off, Enter does not pick Cancel when it has focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TfrmCompany::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // A read error is reported by the guard and the dialog still opens with empty fields. The same
    // happens in a new database that has no company row.
    MessageService::guard(this, [&] {
        const RecordSet company = DepotStore(m_data.conn()).company();
        if (company.isEmpty()) return;
        for (const auto& [column, edit] : m_fields) edit->setText(company.value(0, column).toString());
    });
}

bool TfrmCompany::save() {
    QStringList columns;
    QVariantList values;
    for (const auto& [column, edit] : m_fields) {
        columns << column;
        // Values are trimmed, so edits holding only blanks are saved as empty strings.
        values << edit->text().trimmed();
    }
    // saveCompany inserts the row when the table is empty and updates it otherwise.
    const bool saved = MessageService::guard(this, [&] { DepotStore(m_data.conn()).saveCompany(columns, values); });
    if (!saved) return false;  // the error was shown; the window stays open
    MessageService::information(this, QStringLiteral("您的公司信息已保存！"), QStringLiteral("警告"));
    accept();
    return true;
}
