#pragma once

#include <QString>

// What a long piece of opening a database file is doing (the page
// conversion, the upgrade), told to whoever shows it. The setup calls it
// and draws nothing itself.
class SetupProgress {
public:
    virtual ~SetupProgress() = default;
    // A step begins: its stage ("正在升级数据库…") and what it does
    // ("正在重建库存账…"), in Chinese for the user; `done` of `total` when
    // the step counts (total 0: no count).
    virtual void step(const QString& stage, const QString& what, int done = 0, int total = 0) = 0;
    // Called now and then while the engine works inside a step (also in
    // the middle of a long statement), so that a window can stay drawn.
    // Must not use the database.
    virtual void working() {}
};
