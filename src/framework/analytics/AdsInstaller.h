// AdsInstaller: the analytics services.
//
//   AdsAnalytics (and IAnalytics) -> the process-wide hub AdsAnalytics::instance(), so senders that reach it
//                                    through instance() and backends injected with it meet
//   AnalyticsModel                -> single, on the World's clock
//   ConversionData                -> single
// Backends bind their own templates; each registers with the hub when enabled.
#pragma once

#include "framework/composition/Installer.h"

namespace framework {

class AdsInstaller : public Installer {
public:
    void installBindings(Container& container) override;
};

}
