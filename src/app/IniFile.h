#pragma once

#include <QString>
#include <QStringList>

// The program's initialisation file (Config.ini): "[section]" lines and
// "key=value" lines, UTF-8. Section and key names compare without regard to
// case. A missing file or key reads as the default. Every read looks at the
// file as it is now, and each write goes to the file at once (atomically);
// reading never creates anything. Lines the program does not touch,
// comments included, are kept as they were.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // A value that is not a whole number reads as the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Throws std::runtime_error when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

private:
    struct Found {
        int sectionLine = -1;  // line of "[section]", -1 when absent
        int keyLine = -1;      // line of the key, -1 when absent
        int lastLine = -1;     // last non-blank line of the section
    };
    void reload() const;
    Found find(const QString& section, const QString& key) const;
    void save() const;

    QString m_path;
    mutable QStringList m_lines;
};
