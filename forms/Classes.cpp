/*
 * Joins message parts and keeps the ownership lists in step: a component enters its owner's list
 * when it is built and leaves it when it is destroyed.
 */
#include "forms/Classes.h"

#include <algorithm>

std::string forms::Concat(std::initializer_list<std::string_view> Parts) {
    std::size_t size = 0;
    for (std::string_view part : Parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (std::string_view part : Parts) out += part;
    return out;
}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Must run in the body, while components_ still exists: each child's destructor erases itself
    // from it.
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    // Direct children alone, with case significant; of two with one name, the first made is found.
    for (TComponent* component : components_)
        if (component->Name == AName) return component;
    return nullptr;
}

void TComponent::DestroyComponents() {
    // Each child's destructor takes it out of the list, so always free the last.
    while (!components_.empty()) delete components_.back();
}
