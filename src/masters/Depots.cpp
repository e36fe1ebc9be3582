/*
 * Holds the depot list and editor, the bank-account list and editor, and the company dialog, all
 * writing through DepotStore. Each list window builds its config inline. Its openEditor runs the
 * matching editor, modal, on the list's record set and current row, and reports whether that
 * editor was accepted. Each editor's write() gathers values in DepotStore's column order. When
 * adding, it refuses a code or name that is already taken and inserts a new row. When editing, it
 * updates by the code the row was loaded with. The company dialog loads the single tCompany row
 * into seven edits and saves them back.
 */
#include "Depots.h"

#include "DepotStore.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

namespace {
using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;


}  // namespace

// ---- depots ------------------------------------------------------------------

TfrmDepot::TfrmDepot(TfrmData& data, QWidget* parent)
    : DocumentListWindow(data,
                         {QStringLiteral("仓库"),
                          {"depot",
                           "DBGEDepot",
                           "tDepot",
                           {},
                           QStringLiteral("仓库名称"),
                           false,
                           false,
                           false,
                           "depotKind",
                           "depotKind",
                           QStringLiteral("仓库类别"),
                           "tvDepotType"},
                          "depotCode",
                          "depotCode",
                          QStringLiteral("您确定要删除仓库代码为【")},
                         parent) {
    setObjectName("frmDepot");
}

// The editor steps through the same record set the list shows, starting at the current source row.
bool TfrmDepot::openEditor(bool add) {
    TfrmDepotAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    // The caller learns from this whether the editor was accepted.
    return Windows::runModal(&editor) == QDialog::Accepted;
}

// The config lists the same depot fields as the list's columns, including a kind picker on the
// depotKind dictionary. depotCode is given as the auto-code key.
TfrmDepotAdd::TfrmDepotAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(data,
                         {QStringLiteral("仓库编辑"),
                          QStringLiteral("仓库信息--添加"),
                          QStringLiteral("仓库信息--编辑"),
                          {Field{"depotCode", "edtDepotCode", QStringLiteral("仓库代码："), true,
                                 QStringLiteral("仓库代码不能为空！")},
                           Field{"depotName", "edtDepotName", QStringLiteral("仓库名称："), true,
                                 QStringLiteral("仓库名称不能为空！")},
                           Field{"depotKind",
                                 "RzBEDepotKind",
                                 QStringLiteral("仓库类型："),
                                 false,
                                 {},
                                 Kind::Kind,
                                 "depotKind",
                                 QStringLiteral("仓库类别")},
                           Field{"linkMan", "edtLinkMan", QStringLiteral("联系人：")},
                           Field{"phone", "edtPhone", QStringLiteral("电话：")},
                           Field{"mobile", "edtMobile", QStringLiteral("手机：")},
                           Field{"manager", "edtManager", QStringLiteral("负责人：")},
                           Field{"address", "edtAddress", QStringLiteral("地址：")},
                           Field{"stop", "cbStop", QStringLiteral("停用："), false, {}, Kind::Check},
                           Field{"remark", "memoRemark", QStringLiteral("备注："), false, {}, Kind::Memo}},
                          "depotCode",
                          QStringLiteral("自动编写"),
                          "cb1"},
                         addMode, list, row, parent) {
    setObjectName("frmDepotAdd");
}

bool TfrmDepotAdd::write() {
    DepotStore store(data().conn());
    // Values follow depotColumns(), not the order of the form.
    const QVariantList values = storedValues(DepotStore::depotColumns());
    if (isAddMode()) {
        // Refused when either the code or the name is already in tDepot; returning false keeps the
        // editor open.
        if (refuseDuplicate("tDepot", "depotCode", "depotName")) return false;
        store.insertDepot(values);
        return true;
    }
    store.updateDepot(oldCode(), values, listValue("depotName").toString(), value("depotName"));
    return true;
}

// ---- bank accounts -------------------------------------------------------------

TfrmBank::TfrmBank(TfrmData& data, QWidget* parent)
    : DocumentListWindow(data,
                         {QStringLiteral("银行账户"),
                          {"bank", "DBGEBank", "Dict_bank", {}, QStringLiteral("银行名称"), true, true},
                          "bankCode",
                          "bankCode",
                          QStringLiteral("您确定要删除银行代码为【"),
                          QStringLiteral("退出&Q")},
                         parent) {
    setObjectName("frmBank");
}

bool TfrmBank::openEditor(bool add) {
    TfrmBankAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    // True only when the bank editor was accepted.
    return Windows::runModal(&editor) == QDialog::Accepted;
}

// The last two config entries are left empty, unlike in the depot editor, which fills them with
// the auto-code key and caption.
TfrmBankAdd::TfrmBankAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(
          data,
          {QStringLiteral("编辑银行"),
           QStringLiteral("银行--添加"),
           QStringLiteral("银行--编辑"),
           {Field{"bankCode", "edtBankCode", QStringLiteral("银行代码："), true,
                  QStringLiteral("银行代码不能为空！")},
            Field{"bankName", "edtBankName", QStringLiteral("银行名称："), true,
                  QStringLiteral("银行名称不能为空！")},
            Field{"otherName", "edtOtherName", QStringLiteral("别    名：")},
            Field{"account", "edtAccount", QStringLiteral("银行账户：")},
            Field{"accountName", "edtAccountName", QStringLiteral("户    名：")},
            Field{"remark", "memoRemark", QStringLiteral("备    注："), false, {}, Kind::Memo}},
           {},
           {}},
          addMode, list, row, parent) {
    setObjectName("frmBankAdd");
}

bool TfrmBankAdd::write() {
    DepotStore store(data().conn());
    // The values come in bankColumns() order: code, name, other name, account, account name,
    // remark.
    const QVariantList values = storedValues(DepotStore::bankColumns());
    if (isAddMode()) {
        // Refused when the bank code or bank name is already in Dict_bank.
        if (refuseDuplicate("Dict_bank", "bankCode", "bankName")) return false;
        store.insertBank(values);
    } else {
        // A plain update keyed by the old code. A changed bank name is written only to Dict_bank.
        store.updateBank(oldCode(), values);
    }
    return true;
}

// ---- company ------------------------------------------------------------------

TfrmCompany::TfrmCompany(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("frmCompany");
    setWindowTitle(QStringLiteral("公司信息"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* frame = new QGroupBox(QStringLiteral(" 请您如实填写以下信息 "), this);
    auto* form = new QFormLayout(frame);
    // Each entry is a tCompany column, the edit's object name and its label. The labels are UTF-8
    // literals, hence QString::fromUtf8 below.
    const std::tuple<const char*, const char*, const char*> fields[] = {
        {"Company", "Edit_Company", "公司名称:"}, {"Contact", "Edit_Contact", "联系人:"},
        {"Address", "Edit_Address", "联系地址:"}, {"Tel", "Edit_Tel", "联系电话:"},
        {"Fax", "Edit_Fax", "传  真:"},           {"Email", "Edit_Email", "电子信箱:"},
        {"Zip", "Edit_Zip", "邮政编码:"}};
    for (const auto& [column, name, label] : fields) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(name);
        form->addRow(QString::fromUtf8(label), edit);
        // m_fields keeps this order, so loading and saving match each column to its own edit.
        m_fields << qMakePair(QString(column), edit);
    }
    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), this);
    ok->setObjectName("btnOK");
    auto* cancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    cancel->setObjectName("btnCancel");
    // Without auto-default, Enter goes to the OK button even while Cancel has focus.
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

    // Any read error is shown by the guard and the dialog still opens. With no company row the
    // edits stay empty.
    MessageService::guard(this, [&] {
        const RecordSet company = DepotStore(m_data.conn()).company();
        if (company.isEmpty()) return;
        // Only row 0 is read; the table is expected to hold at most that one row.
        for (const auto& [column, edit] : m_fields) edit->setText(company.value(0, column).toString());
    });
}

bool TfrmCompany::save() {
    QStringList columns;
    QVariantList values;
    // Columns and values are built in the same pass, so positions match, for example Company with
    // the first edit's text.
    for (const auto& [column, edit] : m_fields) {
        columns << column;
        values << edit->text().trimmed();
    }
    // guard returns false when the write threw; the error is already shown.
    const bool saved = MessageService::guard(this, [&] { DepotStore(m_data.conn()).saveCompany(columns, values); });
    if (!saved) return false;  // the error was shown; the window stays open
    // The dialog closes only after a successful write.
    MessageService::information(this, QStringLiteral("您的公司信息已保存！"), QStringLiteral("警告"));
    accept();
    return true;
}
