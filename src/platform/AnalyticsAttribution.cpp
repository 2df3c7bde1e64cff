/*
 * Turns an ad-revenue report into one logger event. The "extra_" prefix keeps an additional key
 * such as "revenue" from clashing with the fixed parameter of that name.
 */
#include "platform/AnalyticsAttribution.h"

#include <vector>

namespace mightmaze::platform {

void AnalyticsAttribution::LogAdRevenue(const AdRevenueReport& report) {
    std::vector<AnalyticsParam> params{
        {"monetization_network", report.monetizationNetwork},
        {"mediation_network", report.mediationNetwork},
        {"revenue", report.revenue},
        {"currency", report.currency},
    };
    for (const auto& [key, value] : report.additionalParameters) {
        params.push_back({"extra_" + key, value});
    }
    m_Logger.LogEvent("ad_revenue", params);
}

}  // namespace mightmaze::platform
