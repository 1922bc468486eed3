/*
 * Hands out typed shared references by comparing the stored kind, so each static cast is right
 * only if a class passes its own kind to the constructor.
 */
#include "Core/JValue.h"

#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"

std::shared_ptr<JArray> JValue::asArray()
{
    return m_kind == Kind::Array ? std::static_pointer_cast<JArray>(shared_from_this()) : nullptr;
}

std::shared_ptr<JObject> JValue::asObject()
{
    return m_kind == Kind::Object ? std::static_pointer_cast<JObject>(shared_from_this()) : nullptr;
}

std::shared_ptr<JTextValue> JValue::asTextValue()
{
    return m_kind == Kind::TextValue ? std::static_pointer_cast<JTextValue>(shared_from_this()) : nullptr;
}
