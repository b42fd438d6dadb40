// Run-time errors of the system and the checked arithmetic that raises them.
//
// Every failure that a command may trap is an OrvelError with the number of its kind and a short
// English description. Commands trap where the system says they trap and turn the error into a
// report line or a message; no error ever escapes an event handler (see Trap).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace orvel {

namespace err {
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int DeviceIO = 57;
inline constexpr int InputPastEnd = 62;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidCall = 5;
inline constexpr int InputCheck = 1101;  // description is the message to show
inline constexpr int SilentStop = 1102;  // stops an operation without showing anything
}  // namespace err

// The standard English description of an error number ("Overflow", "Division by zero", ...).
std::string ErrorDescription(int number);

class OrvelError : public std::runtime_error {
  public:
    OrvelError(int number, std::string description);
    explicit OrvelError(int number);
    int number() const { return number_; }
    const std::string& description() const { return description_; }

  private:
    int number_;
    std::string description_;
};

[[noreturn]] void Raise(int number);
[[noreturn]] void Raise(int number, const std::string& description);

// Turns any exception in flight into an OrvelError (bad_alloc becomes "Out of memory", any other
// std::exception error 5 with its what()). Call inside a catch block.
OrvelError CurrentError();

// Runs work; an error it raises is handed to onError and goes no further. Returns true when work
// ended normally. This is the trap every command arms; onError must not throw.
bool Trap(const std::function<void()>& work, const std::function<void(const OrvelError&)>& onError);

// Checked arithmetic: C++ does not fail where the system must.
double checkedDiv(double a, double b);  // b == 0: division by zero (11)
double checkedSqrt(double x);           // x < 0: invalid procedure call (5)
double checkedFinite(double x);         // inf or NaN: overflow (6)
float toSingle(double x);               // beyond single precision: overflow (6)
std::int16_t toInt16(long long v);      // outside -32768..32767: overflow (6)
std::int32_t toInt32(long long v);      // outside the 32-bit range: overflow (6)

}  // namespace orvel
