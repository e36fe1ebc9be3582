#pragma once

#include <QString>

// What a save asks or tells the user; the window answers through message
// boxes, tests through a script.
class SaveDialogue {
public:
    virtual ~SaveDialogue() = default;
    virtual void inform(const QString& message) = 0;
    // "货品代码为…的数量为0，您需要删除后再保存单据吗！": true drops the line.
    virtual bool dropZeroLine(const QString& goodsCode) = 0;
};
