// Reading a stored design into components: what a form class publishes to
// its design, and the reader that sets properties from the design's values.
// Below both the form and the controls, so that each only looks down: it
// knows TControl by name alone, and a field's class once it is instantiated.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "forms/Classes.h"
#include "forms/Design.h"
#include "forms/Graphics.h"

class TControl;

// What a form class offers its design: its control fields, each with the
// class it holds, and its handlers, each under the name the design uses.
// The fields' classes are the registry of classes a design of this form may
// name, each with the one way to make it: a control of any other class could
// never be bound to a field.
class TPublished {
public:
    explicit TPublished(std::string_view ClassName) : className_(ClassName) {}

    template <class T>
    TPublished& Field(std::string_view Name, T*& Ref) {
        static_assert(std::is_base_of_v<TControl, T>);
        fields_.push_back({Name, T::ClassName, static_cast<void*>(&Ref), [](TComponent* Owner, void* Field) -> TControl* {
                               T* control = new T(Owner);
                               *static_cast<T**>(Field) = control;
                               return control;
                           }});
        return *this;
    }
    TPublished& Method(std::string_view Name, TNotifyEvent Handler) {
        methods_.push_back({Name, Handler});
        return *this;
    }

    struct FieldEntry {
        std::string_view Name;
        std::string_view ClassName;
        void* Ref;                                        // the form's field, a ClassName*
        TControl* (*Make)(TComponent* Owner, void* Ref);  // a new ClassName, stored in the field
        // Makes the field's control, owned by Owner, and binds the field to it.
        TControl* Create(TComponent* Owner) const { return Make(Owner, Ref); }
    };
    struct MethodEntry {
        std::string_view Name;
        TNotifyEvent Handler;
    };

    std::string_view ClassName() const { return className_; }
    const std::vector<FieldEntry>& Fields() const { return fields_; }
    const FieldEntry* FindField(std::string_view Name) const;
    // Whether a design of this form may name the class: one of its fields holds it.
    bool HasClass(std::string_view ClassName) const;
    const TNotifyEvent* FindMethod(std::string_view Name) const;

private:
    std::string_view className_;
    std::vector<FieldEntry> fields_;
    std::vector<MethodEntry> methods_;
};

// A design identifier and the value it stands for.
struct TIdent {
    const char* Name;
    int Value;
};

// Sets components' properties from one design's values, and keeps the first
// fault, with its line, for the form to report. Each reading call stores the
// value in Out where it has the kind the property takes, and otherwise
// records why not; it returns whether it stored.
class TReader {
public:
    TReader(std::string_view File, const TPublished& Published) : file_(File), published_(Published) {}

    const TPublished& Published() const { return published_; }
    const forms::TError& Error() const { return error_; }

    bool Int(const forms::design::Property& Prop, int& Out);
    bool String(const forms::design::Property& Prop, std::string& Out);
    bool Bool(const forms::design::Property& Prop, bool& Out);
    // A number, or one of the system colours' names.
    bool Color(const forms::design::Property& Prop, TColor& Out);
    // One identifier of Names.
    bool Ident(const forms::design::Property& Prop, std::initializer_list<TIdent> Names, int& Out);
    template <class E>
    bool Enum(const forms::design::Property& Prop, std::initializer_list<TIdent> Names, E& Out) {
        int value = 0;
        if (!Ident(Prop, Names, value)) return false;
        Out = static_cast<E>(value);
        return true;
    }
    // A set of identifiers of Names, as their values or'ed together.
    bool Set(const forms::design::Property& Prop, std::initializer_list<TIdent> Names, int& Out);
    // A handler the form publishes, for an event of Component.
    bool Event(const forms::design::Property& Prop, const TComponent& Component, TNotifyEvent& Out);

    // Keeps a fault found at a line of the design, unless one is kept
    // already; false, for `return Reader.Fail(...)`.
    bool Fail(int Line, std::initializer_list<std::string_view> Message);

private:
    bool Expect(const forms::design::Property& Prop, forms::design::ValueKind Kind);
    bool Lookup(const forms::design::Property& Prop, const std::string& Word, std::initializer_list<TIdent> Names,
                int& Out);

    std::string_view file_;
    const TPublished& published_;
    forms::TError error_;
};
