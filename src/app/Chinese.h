#pragma once

class QCoreApplication;

// Qt's own texts (file dialogs, context menus, calendars) in simplified
// Chinese, and dates and numbers formatted as in China, whatever the
// machine's language. Returns false when Qt's translation file is missing
// (the program still runs, with those texts in English).
bool installChinese(QCoreApplication& app);
