// The base of the component layer: objects, owned components, properties,
// events, and the error values the layer returns where a step can fail.
#pragma once

#include <initializer_list>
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

namespace forms {

// Why the layer could not do what it was asked: a message for the user and,
// for a fault in a stored design, that design's line. Empty when all went
// well. Nothing in the layer throws; a step that can fail returns one of
// these, or returns false and leaves one with the object it failed on.
struct TError {
    std::string Message;  // "Unit1.dfm(12): unknown property 'Colour' of TForm1"
    int Line = 0;         // the design's line; 0 for an error outside any design
    explicit operator bool() const { return !Message.empty(); }
};

// Joins the parts of a message in one allocation, so that the layer builds
// every message the same way rather than with chains of operator+.
std::string Concat(std::initializer_list<std::string_view> Parts);

}  // namespace forms

// An event handler: a method and the object to call it on, two plain
// pointers as the platform's closures are. Made with
// `TNotifyEvent::Of<&TForm1::CheckBox1Click>(this)`; the handler learns
// which object raised the event.
class TNotifyEvent {
public:
    TNotifyEvent() = default;

    template <auto Method, class C>
    static TNotifyEvent Of(C* Self) {
        return TNotifyEvent(Self, [](void* S, TObject* Sender) { (static_cast<C*>(S)->*Method)(Sender); });
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()(TObject* Sender) const { call_(self_, Sender); }

private:
    using Call = void (*)(void* Self, TObject* Sender);
    TNotifyEvent(void* Self, Call C) : self_(Self), call_(C) {}

    void* self_ = nullptr;
    Call call_ = nullptr;
};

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
    // A property given itself reads its value and sets it, as from any other:
    // there is nothing of its own to free or to copy.
    TProperty& operator=(const TProperty& Other) {  // NOLINT(bugprone-unhandled-self-assignment)
        return *this = static_cast<T>(Other);
    }

    operator T() const { return (self_->*Get)(); }
    TProperty& operator=(T Value) {
        (self_->*Set)(std::move(Value));
        return *this;
    }

private:
    C* self_;
};
