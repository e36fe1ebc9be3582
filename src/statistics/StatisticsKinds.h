#pragma once

#include <QString>

#include "common/StatisticsWindow.h"

class TfrmData;

// The statistics windows, each a description of the one statistics window.
namespace StatisticsKinds {

// "<kind>统计" (TfrmStockCount) / "<kind>明细统计" (TfrmStockDetail) of one bill kind.
StatisticsDefinition kindSummary(TfrmData& data, const QString& billKind);
StatisticsDefinition kindDetail(TfrmData& data, const QString& billKind);
StatisticsDefinition goodsFlow(TfrmData& data);        // TfrmJXC
StatisticsDefinition gainByDay(TfrmData& data);        // TfrmGain
StatisticsDefinition customerGain(TfrmData& data);     // TfrmCustomGain
StatisticsDefinition sellProfit(TfrmData& data);       // TfrmXHMLTJ
StatisticsDefinition ranking(TfrmData& data);          // TfrmSaleTaxis
StatisticsDefinition bestSellers(TfrmData& data);      // TfrmCXHPTJ
StatisticsDefinition slowMovers(TfrmData& data);       // TfrmZXHPTJ
StatisticsDefinition dailySales(TfrmData& data);       // TfrmXHZRTJ
StatisticsDefinition depotComparison(TfrmData& data);  // TfrmCKXCDBTJ
StatisticsDefinition monthly(TfrmData& data);          // TfrmXHAYFBTJ

}  // namespace StatisticsKinds

// Registers every statistics window by its class name.
void registerStatisticsWindows();
