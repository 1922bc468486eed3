#pragma once

#include <memory>

class JArray;
class JObject;
class JTextValue;

// A value of a log tree. The tree is owned from the root down; a value is
// always created through std::make_shared so that the kind tests can hand
// out shared references to it.
class JValue : public std::enable_shared_from_this<JValue> {
public:
    // Which of the kinds below the value is, for a writer that goes through
    // thousands of values without a dynamic cast for each.
    // A bare value is of none of them (a writer writes null).
    enum class Kind { Bare, Array, Object, TextValue };

    JValue()
        : m_kind(Kind::Bare)
    {
    }
    virtual ~JValue() = default;

    Kind kind() const { return m_kind; }

    // The value itself when it is of that kind, otherwise none.
    std::shared_ptr<JArray> asArray();
    std::shared_ptr<JObject> asObject();
    std::shared_ptr<JTextValue> asTextValue();

    // Anything the owner of the tree wants to keep with the value; writers
    // never write it.
    const std::shared_ptr<void>& getUserData() const { return m_userData; }
    void setUserData(std::shared_ptr<void> userData) { m_userData = std::move(userData); }

protected:
    explicit JValue(Kind kind)
        : m_kind(kind)
    {
    }

private:
    const Kind m_kind;
    std::shared_ptr<void> m_userData;
};
