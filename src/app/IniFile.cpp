/*
 * Keeps the file's lines in m_lines, which find() reloads from disk on every call, so each read
 * and each write starts from the file as it is now. writeString() uses find()'s three line numbers
 * to change the key's line, insert after the section, or add a new section, and then save()
 * rewrites every line at once.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace {

bool isSectionLine(const QString& trimmed) {
    return trimmed.startsWith('[') && trimmed.contains(']');
}

QString sectionName(const QString& trimmed) {
    return trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
}

// The key of a "key=value" line, or empty for other lines.
QString keyOf(const QString& trimmed) {
    if (trimmed.startsWith(';') || trimmed.startsWith('#')) return {};
    const int eq = trimmed.indexOf('=');
    return eq <= 0 ? QString() : trimmed.left(eq).trimmed();
}

}  // namespace

IniFile::IniFile(const QString& path) : m_path(path) {}

void IniFile::reload() const {
    m_lines.clear();
    QFile file(m_path);
    // A missing or unreadable file reads as no lines: reads give their defaults, and a write
    // creates the file with just that section.
    if (!file.open(QIODevice::ReadOnly)) return;
    QString text = QString::fromUtf8(file.readAll());
    // The byte-order mark is dropped here, and save() never writes one back.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace("\r\n", "\n");
    // Blank lines at the end are dropped, so a new section follows the last content line after
    // exactly one blank line.
    m_lines = text.split('\n');
    while (!m_lines.isEmpty() && m_lines.last().trimmed().isEmpty()) m_lines.removeLast();
}

IniFile::Found IniFile::find(const QString& section, const QString& key) const {
    reload();
    Found found;
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString line = m_lines[i].trimmed();
        if (isSectionLine(line)) {
            if (inSection) break;  // the first section of that name is the one used
            inSection = sectionName(line).compare(section, Qt::CaseInsensitive) == 0;
            // lastLine starts at the header, so a key added to an empty section goes straight
            // after it.
            if (inSection) found.sectionLine = found.lastLine = i;
            continue;
        }
        // Skipping blank lines keeps lastLine on the section's last non-blank line (comment lines
        // count), so an insert goes before the blank lines that part it from the next section.
        if (!inSection || line.isEmpty()) continue;
        found.lastLine = i;
        if (found.keyLine < 0 && keyOf(line).compare(key, Qt::CaseInsensitive) == 0) found.keyLine = i;
    }
    return found;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return find(section, key).keyLine >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Found f = find(section, key);
    if (f.keyLine < 0) return defaultValue;
    const QString line = m_lines[f.keyLine].trimmed();
    // The value is all text after the first '=', trimmed: "a = b=c " reads "b=c".
    return line.mid(line.indexOf('=') + 1).trimmed();
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    // A missing key reads as an empty string, which fails toInt() and so also gives the default;
    // "12.5" does too.
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const Found f = find(section, key);
    if (f.keyLine >= 0) {
        const QString existing = m_lines[f.keyLine].trimmed();
        // The key keeps its spelling as written, but the indentation and the spaces around '=' are
        // lost.
        m_lines[f.keyLine] = existing.left(existing.indexOf('=')).trimmed() + '=' + value;
    } else if (f.sectionLine >= 0) {
        m_lines.insert(f.lastLine + 1, key + '=' + value);
    } else {
        if (!m_lines.isEmpty()) m_lines << QString();
        m_lines << '[' + section + ']' << key + '=' + value;
    }
    save();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::save() const {
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(("cannot write " + m_path).toStdString());
    // It may hold the database key: readable by its owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write((m_lines.join("\n") + "\n").toUtf8());
    // The live file is replaced only on commit, so a failed write leaves it as it was.
    if (!file.commit()) throw std::runtime_error(("cannot write " + m_path).toStdString());
}
