/*
 * Partner picker for customers or suppliers. A fixed table maps each caller's mode number to a
 * partner kind; kindForMode resolves it, and the kind then chooses the table, stop condition, kind
 * column, family and tree root, the layout key and the name column returned. Enter or a double
 * click on a row returns its partner name; the add button opens the customer or provider editor
 * and then selects the new partner. pickPartner runs the dialog modally, saves the grid layout
 * under the kind and returns the chosen name.
 */
#include "SelectProvider.h"

#include "CustomAdd.h"
#include "ProviderAdd.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "SearchList.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"

// Built once on the first call; kindForMode scans it by mode number.
const QList<PartnerPickerMode>& TfrmSelectProvider::modes() {
    static const QList<PartnerPickerMode> all = {{1, "provider", "TfrmStockBill"},
                                                 {2, "custom", "TfrmLSBalance"},
                                                 {3, "provider", "TfrmStockCount"},
                                                 {4, "provider", "TfrmStockDetail"},
                                                 {5, "", "TfrmOrder"},
                                                 {6, "custom", "TfrmBatchBill"},
                                                 {7, "custom", "TfrmBatchBack"},
                                                 {8, "provider", "TfrmStockBack"},
                                                 {9, "custom", "TfrmRetailBill"},
                                                 {10, "custom", "TfrmRetailBack"},
                                                 {11, "custom", "TfrmCustomGain"},
                                                 {12, "custom", "TfrmXHMLTJ"},
                                                 {13, "provider", "TfrmStockBalance"},
                                                 {14, "custom", "TfrmSaleBalance"},
                                                 {15, "provider", "TfrmBalanceCount"},
                                                 {16, "provider", "TfrmBalanceDetail"}};
    return all;
}

QString TfrmSelectProvider::kindForMode(int mode, const QString& kind) {
    for (const PartnerPickerMode& m : modes())
        if (m.mode == mode && *m.kind) return m.kind;
    // Anything but "custom" means provider: mode 5 with "custom" gives custom, mode 5 with an
    // empty kind gives provider, and so does a number not in the table.
    return kind == "custom" ? QStringLiteral("custom") : QStringLiteral("provider");
}

TfrmSelectProvider::TfrmSelectProvider(TfrmData& data, int mode, const QString& kind, QWidget* parent)
    : QDialog(parent), m_data(data), m_kind(kindForMode(mode, kind)) {
    setObjectName("frmSelectProvider");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const bool custom = m_kind == "custom";
    setWindowTitle(custom ? QStringLiteral("请选择客户") : QStringLiteral("请选择供应商"));

    SearchList::Config config;
    config.layoutKey = m_kind;
    config.gridName = "DBGEProvider";
    config.table = custom ? "tCustom" : "tProvider";
    // The two tables name their stop column differently.
    config.condition = custom ? "isStop = 0" : "stop = 0";
    config.defaultField = QStringLiteral("名称");
    config.findWhileTyping = true;
    config.kindColumn = custom ? "customKind" : "typeName";
    config.kindFamily = custom ? "custKind" : "providerKind";
    config.kindRoot = custom ? QStringLiteral("客户类别") : QStringLiteral("供应商类别");
    config.treeName = "tvProvider";
    m_search = new SearchList(data, config, this);
    // Bound under the kind, the same key pickPartner saves the layout under.
    m_search->grid()->setLayoutBinding(&data, m_kind, {});

    // There is no OK button: choosing goes through the grid's rowChosen.
    const std::pair<const char*, const char*> buttons[] = {
        {"查找", "btnFind"}, {"新增", "btnAdd"}, {"关闭", "btnClose"}};
    for (const auto& [caption, name] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        m_search->topRow()->addWidget(b);
        const QString n = name;
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == "btnFind")
                m_search->find();
            else if (n == "btnAdd")
                addPartner();
            else
                reject();
        });
    }
    m_search->grid()->setChoosesOnEnter(true);
    connect(m_search->grid(), &DataGrid::rowChosen, this, &TfrmSelectProvider::pickCurrent);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    resize(820, 520);
}

void TfrmSelectProvider::pickCurrent() {
    const int row = m_search->grid()->currentSourceRow();
    // With no current row the dialog stays open.
    if (row < 0) return;
    // The name, not the code, is returned, since callers write the name into their partner field.
    m_chosen = m_search->model().value(row, m_kind == "custom" ? "customName" : "providerName").toString();
    accept();
}

void TfrmSelectProvider::addPartner() {
    std::unique_ptr<MasterEditorWindow> editor;
    if (m_kind == "custom")
        editor = std::make_unique<TfrmCustomAdd>(m_data, true, nullptr, -1, this);
    else
        editor = std::make_unique<TfrmProviderAdd>(m_data, true, nullptr, -1, this);
    // The editor is deleted by the unique_ptr when the function returns, accepted or not.
    if (Windows::runModal(editor.get()) != QDialog::Accepted) return;
    // The new partner's code is read from the editor after it was accepted.
    const QString code = editor->value(m_kind == "custom" ? "customCode" : "providerCode");
    m_search->find();
    RecordSetModel& model = m_search->model();
    // Searched again, then the row with the new code is selected; a row the current filter leaves
    // out is not found.
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.value(r, m_kind == "custom" ? "customCode" : "providerCode").toString() == code)
            m_search->grid()->setCurrentSourceRow(r);
}

QString pickPartner(TfrmData& data, int mode, const QString& kind, QWidget* parent) {
    TfrmSelectProvider picker(data, mode, kind, parent);
    const int result = Windows::runModal(&picker);
    // The layout is saved whichever way the dialog closed.
    saveLayout(*picker.search()->grid(), data, picker.kind(), 0);
    return result == QDialog::Accepted ? picker.chosenName() : QString();
}
