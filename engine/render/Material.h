#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// How renderers that share it draw: a name and the named float values its look declares (for example
// "_Blink"). Setting a value the material does not declare changes nothing, as a shader without that
// property ignores it. Renderers hold materials shared, so one change shows on every renderer using it.
class Material {
public:
    explicit Material(std::string name = "Default",
                      std::initializer_list<std::pair<std::string, float>> floats = {});
    static std::shared_ptr<Material> Create(std::string name,
                                            std::initializer_list<std::pair<std::string, float>> floats = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool HasProperty(std::string_view property) const;
    // The declared value, or 0 for a property the material does not declare.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // Adds a property to the material's look (content, and copies made at run time).
    void DeclareFloat(std::string property, float value);
    // Every declared property and its value, by name.
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace engine
