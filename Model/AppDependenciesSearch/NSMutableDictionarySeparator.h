#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_set>

// Sets of objects kept under a text key (the separators' name tables: a
// word and the tree nodes it names). A null key is no key; an empty text
// is a key like any other.
class NSMutableDictionarySeparator {
public:
    template <class T> using Set = std::unordered_set<std::shared_ptr<T>>;
    template <class T> using Dictionary = QHash<QString, Set<T>>;

    // Adds the object to the set under the key, creating the set first;
    // nothing for no object or no key.
    template <class T>
    static void addObject(Dictionary<T>& dictionary, const std::shared_ptr<T>& object, const QString& withSeparatorKey)
    {
        if (!object || withSeparatorKey.isNull())
            return;
        dictionary[withSeparatorKey].insert(object);
    }

    // The set under the key; none for no key or when there is none. Valid
    // until the dictionary changes.
    template <class T>
    static const Set<T>* setOfObjectsWithSeparatorKey(const Dictionary<T>& dictionary, const QString& key)
    {
        if (key.isNull())
            return nullptr;
        const auto found = dictionary.constFind(key);
        return found == dictionary.cend() ? nullptr : &found.value();
    }
};
