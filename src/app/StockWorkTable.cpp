/*
 * Fills tTempDepotCount from receipts still in stock, many rows to an INSERT. `spelling` turns a
 * line's codes into an id, looking the names up and placing it in a name group once per exact
 * spelling. `add` queues a row, runs the batch statement whenever the queue is full, and feeds the
 * optional summary. `finish` writes what is left one row at a time. The constructor empties the
 * work tables before anything is added.
 */
#include "StockWorkTable.h"

#include "schema/SchemaSql.h"

#include <QStringList>

#include "FifoStock.h"

namespace {
// Values bound per row; `flush` offsets each row's bindings by this many.
constexpr int kColumns = 6;

const QString& insertHead() {
    static const QString head =
        "INSERT INTO tTempDepotCount (goodscode, number, depotnumber, price, ColorName, SizeName) VALUES ";
    return head;
}

QString placeholders(int rows) {
    QStringList out;
    for (int i = 0; i < rows; ++i) out << "(?, ?, ?, ?, ?, ?)";
    return out.join(", ");
}

// Run from the constructor's initializer list, so the tables are emptied before any row is
// written; `m_perStatement` must stay declared before `m_batch` for `rows` to be set here.
Statement emptied(Database& db, int rows) {
    for (const QString& table : SchemaSql::workTables()) db.exec("DELETE FROM " + table);
    return db.prepare(insertHead() + placeholders(rows));
}
}  // namespace

// Lowers only ASCII A–Z, so "AbÇ" becomes "abÇ"; a view with no data folds to an empty text.
QByteArrayView foldInto(std::string& buffer, QByteArrayView text) {
    buffer.assign(text.data() ? text.data() : "", size_t(text.size()));
    for (char& c : buffer)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return QByteArrayView(buffer.data(), qsizetype(buffer.size()));
}

QByteArray nameKey(const QVariant& v) {
    // A null name gets the one-byte key "\x1e", so it groups apart from an empty name, whose key
    // is empty.
    return v.isNull() ? QByteArray("\x1e") : foldCase(v.toString().toUtf8());
}

QByteArray nameGroupKey(const QByteArray& goods, const QVariant& colourName, const QVariant& sizeName) {
    // "\x1f" keeps the three parts apart, so "ab"+"c" and "a"+"bc" give different keys.
    return foldCase(goods) + '\x1f' + nameKey(colourName) + '\x1f' + nameKey(sizeName);
}

StockNames::StockNames(Database& db)
    : m_colours(db, "Dict_color", "colorCode", "colorName"),
      m_sizes(db, "Dict_size", "sizeCode", "sizeName") {}

StockWorkTable::StockWorkTable(Database& db, FifoSummary* summary)
    : m_db(db),
      m_summary(summary),
      m_names(db),
      m_perStatement(SqlDialect::rowsPerInsert(db.engine(), kColumns)),
      m_batch(emptied(db, m_perStatement)),
      m_single(db.prepare(insertHead() + placeholders(1))) {
    m_pending.reserve(size_t(m_perStatement));
}

// The cache key is not folded: codes differing only in case get their own spellings but can share
// a name group.
int StockWorkTable::spelling(QByteArrayView goods, QByteArrayView colour, QByteArrayView size) {
    std::string exact;
    exact.reserve(size_t(goods.size() + colour.size() + size.size() + 2));
    exact.append(goods.data(), size_t(goods.size())).push_back('\x1f');
    exact.append(colour.data(), size_t(colour.size())).push_back('\x1f');
    exact.append(size.data(), size_t(size.size()));
    auto found = m_spellingOf.find(exact);
    if (found != m_spellingOf.end()) return found->second;
    Spelling s;
    s.goods = goods.toByteArray();
    s.colourName = m_names.colour(colour);
    s.sizeName = m_names.size(size);
    s.colourText = s.colourName.toString().toUtf8();
    s.sizeText = s.sizeName.toString().toUtf8();
    const QByteArray names = nameGroupKey(s.goods, s.colourName, s.sizeName);
    // `emplace` keeps an existing group's index; a new group takes the next index, and `m_started`
    // grows to cover it.
    s.nameGroup = m_nameGroups.emplace(names.toStdString(), int(m_nameGroups.size())).first->second;
    if (size_t(s.nameGroup) >= m_started.size()) m_started.resize(size_t(s.nameGroup) + 1, 0);
    m_spellings.push_back(std::move(s));
    const int id = int(m_spellings.size()) - 1;
    m_spellingOf.emplace(std::move(exact), id);
    return id;
}

void StockWorkTable::add(int spelling, double number, double left, double price) {
    Spelling& sp = m_spellings[size_t(spelling)];
    const bool first = !m_started[size_t(sp.nameGroup)];
    m_started[size_t(sp.nameGroup)] = 1;
    // If one name group gets receipts of 10 and 5 with left 3 and 8, their rows keep 3 and then 5.
    const double kept = first ? left : number;
    m_pending.push_back({spelling, kept, left, price});
    if (m_pending.size() == size_t(m_perStatement)) {
        flush(m_batch, 0, size_t(m_perStatement));
        m_pending.clear();
    }
    if (m_summary) {
        // The summary group is looked up once per spelling and cached.
        if (sp.summaryGroup < 0) sp.summaryGroup = m_summary->groupOf(sp.goods, sp.colourName, sp.sizeName);
        m_summary->add(sp.summaryGroup, kept, price);
    }
}

void StockWorkTable::addShortfall(int spelling, double quantity) {
    if (!m_summary) return;
    const Spelling& sp = m_spellings[size_t(spelling)];
    m_summary->addShortfall(sp.goods, sp.colourName, nameKey(sp.colourName), sp.sizeName,
                            nameKey(sp.sizeName), quantity);
}

void StockWorkTable::finish() {
    // Fewer rows remain than a batch holds: with 166 to a statement, 400 rows give two batch runs
    // and then 68 single inserts.
    for (size_t i = 0; i < m_pending.size(); ++i) flush(m_single, i, 1);
    m_pending.clear();
}

void StockWorkTable::flush(Statement& statement, size_t first, size_t count) {
    // Placeholders count from 1, so row i binds i*6+1 to i*6+6; a null name binds as NULL through
    // the flag.
    statement.reset();
    for (size_t i = 0; i < count; ++i) {
        const Row& row = m_pending[first + i];
        const Spelling& sp = m_spellings[size_t(row.spelling)];
        const int at = int(i) * kColumns;
        statement.bindText(at + 1, sp.goods)
            .bindReal(at + 2, row.number)
            .bindReal(at + 3, row.left)
            .bindReal(at + 4, row.price)
            .bindText(at + 5, sp.colourText, sp.colourName.isNull())
            .bindText(at + 6, sp.sizeText, sp.sizeName.isNull());
    }
    statement.run();
}
