#include "Core/JValue.h"

#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"

std::shared_ptr<JArray> JValue::asArray()
{
    return std::dynamic_pointer_cast<JArray>(shared_from_this());
}

std::shared_ptr<JObject> JValue::asObject()
{
    return std::dynamic_pointer_cast<JObject>(shared_from_this());
}

std::shared_ptr<JTextValue> JValue::asTextValue()
{
    return std::dynamic_pointer_cast<JTextValue>(shared_from_this());
}
