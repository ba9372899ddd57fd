#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, std::initializer_list<std::pair<std::string, float>> floats)
    : name_(std::move(name)) {
    for (const auto& [property, value] : floats) {
        floats_.insert_or_assign(property, value);
    }
}

std::shared_ptr<Material> Material::Create(std::string name,
                                           std::initializer_list<std::pair<std::string, float>> floats) {
    return std::make_shared<Material>(std::move(name), floats);
}

bool Material::HasProperty(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

float Material::GetFloat(std::string_view property) const {
    const auto it = floats_.find(property);
    return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    if (const auto it = floats_.find(property); it != floats_.end()) {
        it->second = value;
    }
}

void Material::DeclareFloat(std::string property, float value) {
    floats_.insert_or_assign(std::move(property), value);
}

} // namespace engine
