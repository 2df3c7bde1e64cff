// The install-attribution SDK over analytics loggers: in-app events go out under their own name
// and ad-revenue reports as "ad_revenue" events, so that the desktop writes them as JSON lines
// (attribution.jsonl) and the headless driver and tests record them.
#pragma once

#include "platform/IAnalyticsLogger.h"
#include "platform/IAttribution.h"

#include <string>

namespace mightmaze::platform {

inline constexpr const char* kAttributionFileName = "attribution.jsonl";

class AnalyticsAttribution final : public IAttribution {
public:
    // `logger` must outlive this.
    AnalyticsAttribution(IAnalyticsLogger& logger, std::string deviceId)
        : m_Logger(logger), m_DeviceId(std::move(deviceId)) {}

    std::string DeviceId() const override { return m_DeviceId; }
    void Start() override { m_Started = true; }
    void StartAdRevenueReporting() override { m_ReportingRevenue = true; }
    std::string MediationNetworkName() const override { return "house_mediation"; }
    void LogEvent(std::string_view name) override { m_Logger.LogEvent(name); }
    void LogAdRevenue(const AdRevenueReport& report) override;

    bool started() const { return m_Started; }
    bool reportingRevenue() const { return m_ReportingRevenue; }

private:
    IAnalyticsLogger& m_Logger;
    std::string m_DeviceId;
    bool m_Started = false;
    bool m_ReportingRevenue = false;
};

}  // namespace mightmaze::platform
