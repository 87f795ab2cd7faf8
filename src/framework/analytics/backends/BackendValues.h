// BackendValues: event parameters converted for the SDKs that do not take the hub's values as they are.
//
// Text maps (AppsFlyer, ByteBrew): every parameter becomes one entry of the same name; null is "NULL";
// numbers are written the invariant way whatever the process locale (0.5 is "0.5", never "0,5"), decimals
// with the places they carry. Firebase: whole numbers of up to 64 bits except unsigned 32-bit ones become
// integer parameters, floats and decimals floating-point ones, null the text "NULL", anything else its text
// (a boolean "True" or "False").
#pragma once

#include "framework/analytics/AnalyticsParameters.h"
#include "framework/analytics/sdk/IFirebaseAnalyticsSdk.h"
#include "framework/analytics/sdk/TextParameters.h"

#include <vector>

namespace framework {

std::string toBackendText(const AnalyticsValue& value);
// A missing map gives an empty one.
TextParameters toTextParameters(const AnalyticsParameters* parameters);
std::vector<FirebaseParameter> toFirebaseParameters(const AnalyticsParameters& parameters);

}
