#pragma once

#include <string>
#include <vector>

// The social network's ad-network adapter inside the ad mediation: it only
// needs to know which data-processing restrictions apply (none when empty).
class SocialAdAdapter {
public:
    static void SetDataProcessingOptions(const std::vector<std::string>& options);
    static const std::vector<std::string>& dataProcessingOptions();
    static bool dataProcessingOptionsSet();
};
