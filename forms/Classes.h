// The base of the component layer: objects, owned components and properties.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// The error the component layer throws: a message for the user and nothing
// else. It keeps its own std::string rather than derive from
// std::runtime_error, whose reference-counted string drags a second string
// implementation into a static Windows build.
class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : Message(std::move(Message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

// An event: the handler learns which object raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component belongs to its owner, which frees it when it is freed itself.
// Freeing a component by hand first takes it out of its owner's list.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    std::string Name;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int Index) const { return components_[static_cast<std::size_t>(Index)]; }
    TComponent* FindComponent(std::string_view AName) const;

protected:
    // Frees every owned component, the last made first. A window calls this
    // before its own native window goes, so that children never outlive it.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

// A named value read and written through its class's accessors, so that
// `CheckBox1->Checked = true` reaches the native control just as a call would.
template <typename T, typename C, T (C::*Get)() const, void (C::*Set)(T)>
class TProperty {
public:
    explicit TProperty(C* Self) : self_(Self) {}
    TProperty(const TProperty&) = delete;
    TProperty& operator=(const TProperty& Other) { return *this = static_cast<T>(Other); }

    operator T() const { return (self_->*Get)(); }
    TProperty& operator=(T Value) {
        (self_->*Set)(std::move(Value));
        return *this;
    }

private:
    C* self_;
};
