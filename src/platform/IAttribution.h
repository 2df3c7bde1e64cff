// The install-attribution SDK: its device id, its start, in-app events by name and ad-revenue
// reports.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace mightmaze::platform {

struct AdRevenueReport {
    std::string monetizationNetwork;
    std::string mediationNetwork;
    double revenue = 0.0;
    std::string currency;
    std::map<std::string, std::string> additionalParameters;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;

    virtual std::string DeviceId() const = 0;
    virtual void Start() = 0;
    virtual void StartAdRevenueReporting() = 0;
    // The SDK's name for the ad mediation network the game uses.
    virtual std::string MediationNetworkName() const = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogAdRevenue(const AdRevenueReport& report) = 0;
};

}  // namespace mightmaze::platform
