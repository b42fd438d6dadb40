/*
 * Raises numbered errors, turns any exception into one, and checks arithmetic results before they
 * spread. Raise throws an OrvelError; Trap catches whatever its work throws, has CurrentError
 * convert it and hands the result to the handler. The checked functions raise the same way, so a
 * zero divisor or a narrowing that does not fit reaches a command as an ordinary trapped error.
 */
#include "base/Errors.h"

#include <cmath>
#include <limits>
#include <new>

namespace orvel {

std::string ErrorDescription(int number) {
    switch (number) {
        case err::InvalidCall:
            return "Invalid procedure call or argument";
        case err::Overflow:
            return "Overflow";
        case err::OutOfMemory:
            return "Out of memory";
        case err::SubscriptOutOfRange:
            return "Subscript out of range";
        case err::DivisionByZero:
            return "Division by zero";
        case err::TypeMismatch:
            return "Type mismatch";
        case err::BadFileName:
            return "Bad file name or number";
        case err::FileNotFound:
            return "File not found";
        case err::BadFileMode:
            return "Bad file mode";
        case err::DeviceIO:
            return "Device I/O error";
        case err::DiskFull:
            return "Disk full";
        case err::InputPastEnd:
            return "Input past end of file";
        case err::PermissionDenied:
            return "Permission denied";
        case err::PathFileAccess:
            return "Path/File access error";
        case err::PathNotFound:
            return "Path not found";
        // InputCheck and SilentStop have no text here, so raising them by number alone gives this
        // general one.
        default:
            return "Application-defined or object-defined error";
    }
}

// The base class is initialised first and copies the text, so the later move into description_
// takes nothing still needed.
OrvelError::OrvelError(int number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

OrvelError::OrvelError(int number) : OrvelError(number, ErrorDescription(number)) {}

void Raise(int number) {
    throw OrvelError(number);
}
void Raise(int number, const std::string& description) {
    throw OrvelError(number, description);
}

OrvelError CurrentError() {
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight this ends
        // the program. OrvelError and bad_alloc derive from std::exception, so their handlers must
        // stand before its own.
        throw;
    } catch (const OrvelError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return OrvelError(err::OutOfMemory);
    } catch (const std::exception& e) {
        return OrvelError(err::InvalidCall, e.what());
    } catch (...) {
        return OrvelError(err::InvalidCall);
    }
}

bool Trap(const std::function<void()>& work,
          const std::function<void(const OrvelError&)>& onError) {
    try {
        work();
        return true;
    } catch (...) {
        OrvelError e = CurrentError();
        try {
            onError(e);
        } catch (...) {
            // A failing error handler must not let the error escape either.
        }
        return false;
    }
}

double checkedDiv(double a, double b) {
    // Tested before dividing, so that 1 / 0 gives error 11; the infinite quotient would otherwise
    // be reported as overflow.
    if (b == 0.0) Raise(err::DivisionByZero);
    return checkedFinite(a / b);
}

double checkedSqrt(double x) {
    // NaN compares false with everything, so x < 0.0 alone would let it through.
    if (x < 0.0 || std::isnan(x)) Raise(err::InvalidCall);
    return std::sqrt(x);
}

double checkedFinite(double x) {
    if (!std::isfinite(x)) Raise(err::Overflow);
    return x;
}

float toSingle(double x) {
    // The range is tested before the cast, because converting a double outside float's range is
    // undefined. 1e39 raises overflow, while 1e-50 passes and becomes 0.
    if (std::isnan(x) || std::fabs(x) > std::numeric_limits<float>::max()) Raise(err::Overflow);
    return static_cast<float>(x);
}

std::int16_t toInt16(long long v) {
    if (v < -32768 || v > 32767) Raise(err::Overflow);
    return static_cast<std::int16_t>(v);
}

std::int32_t toInt32(long long v) {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        Raise(err::Overflow);
    return static_cast<std::int32_t>(v);
}

}  // namespace orvel
