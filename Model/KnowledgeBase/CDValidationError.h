#pragma once

// Why a rule could not be evaluated. BadParameters is the language's own
// error (a malformed rule, or an action that does not fit the subject);
// inner rules may absorb it. LimitExceeded (a rule nested too deeply, a
// regular expression that ran past its time limit) is never absorbed: it
// ends the whole test as no match, so that "!" cannot turn it into a match.
enum class CDValidationError {
    BadParameters,
    LimitExceeded,
};
