#pragma once

#include <string>

namespace engine {

// A component that shows a text the localization components can set: an interface text, a world text.
class LocalizeTarget {
public:
    virtual ~LocalizeTarget() = default;
    virtual const std::string& LocalizedText() const = 0;
    virtual void SetLocalizedText(std::string text) = 0;
};

} // namespace engine
