/*
 * Carries either a truth value or an error out of a rule's evaluation. The factories go through
 * the private constructor and keep the rule that an error never carries true. Code that negates a
 * result must test for an error first, since isTrue gives false for both.
 */
#pragma once

#include "Model/KnowledgeBase/CDValidationError.h"

#include <optional>

// The outcome of applying one rule: a truth value or an error.
class CDValidationResult {
public:
    static CDValidationResult value(bool v) { return CDValidationResult(v, std::nullopt); }
    static CDValidationResult failure(CDValidationError e) { return CDValidationResult(false, e); }
    static CDValidationResult badParameters() { return failure(CDValidationError::BadParameters); }

    bool isError() const { return m_error.has_value(); }
    // An empty optional never equals a code, so a plain truth value gives false here.
    bool isLimitExceeded() const { return m_error == CDValidationError::LimitExceeded; }
    // False for an error.
    bool isTrue() const { return !m_error && m_value; }
    std::optional<CDValidationError> error() const { return m_error; }

private:
    CDValidationResult(bool v, std::optional<CDValidationError> e)
        : m_value(v)
        , m_error(e)
    {
    }

    bool m_value = false;
    std::optional<CDValidationError> m_error;
};
