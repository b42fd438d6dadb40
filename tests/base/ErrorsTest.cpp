/*
 * Checks the error numbers raised by the checked arithmetic, the way Trap() turns exceptions into
 * a false result and a handler call, and the scripted ports' refusal of prompts without an answer.
 * errorOf() runs a lambda and gives back the number of the error it raised.
 */
#include "base/Errors.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>

#include "support/ErrorOf.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::errorOf;

TEST(Errors, CheckedArithmeticRaisesTheSystemsErrors) {
    EXPECT_EQ(errorOf([] { checkedDiv(1.0, 0.0); }), err::DivisionByZero);
    // The quotient would be 1e318, beyond the largest double of about 1.8e308.
    EXPECT_EQ(errorOf([] { checkedDiv(1e308, 1e-10); }), err::Overflow);
    EXPECT_EQ(errorOf([] { checkedSqrt(-1e-9); }), err::InvalidCall);
    EXPECT_EQ(errorOf([] { toSingle(1e39); }), err::Overflow);
    // A NaN compares false with every limit, so a plain range test would let it through; it has to
    // count as overflow.
    EXPECT_EQ(errorOf([] { toSingle(std::nan("")); }), err::Overflow);
    EXPECT_EQ(errorOf([] { toInt16(32768); }), err::Overflow);
    EXPECT_EQ(errorOf([] { toInt16(-32769); }), err::Overflow);
    EXPECT_EQ(errorOf([] { toInt32(2147483648LL); }), err::Overflow);
    EXPECT_EQ(checkedDiv(1.0, 4.0), 0.25);
    EXPECT_EQ(checkedSqrt(0.0), 0.0);
    EXPECT_EQ(toInt16(-32768), -32768);
    EXPECT_EQ(toSingle(3.0e38), 3.0e38f);
}

TEST(Errors, TrapTurnsEveryExceptionIntoAnErrorAndStopsIt) {
    // No expected error number is -1, so a handler that never ran would show.
    int seen = -1;
    EXPECT_FALSE(
        Trap([] { Raise(err::FileNotFound); }, [&](const OrvelError& e) { seen = e.number(); }));
    EXPECT_EQ(seen, err::FileNotFound);
    EXPECT_FALSE(
        Trap([] { throw std::bad_alloc(); }, [&](const OrvelError& e) { seen = e.number(); }));
    EXPECT_EQ(seen, err::OutOfMemory);
    // A failing handler does not let anything escape.
    EXPECT_FALSE(
        Trap([] { Raise(err::Overflow); }, [](const OrvelError&) { Raise(err::Overflow); }));
    EXPECT_TRUE(Trap([] {}, [](const OrvelError&) {}));
    EXPECT_EQ(OrvelError(err::InputCheck, "No peaks to send...").description(),
              "No peaks to send...");
    EXPECT_EQ(OrvelError(err::TypeMismatch).description(), "Type mismatch");
}

TEST(ScriptedPorts, AnUnexpectedPromptFailsTheTest) {
    // Passes only if the block produces exactly one non-fatal failure containing the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedMessages m;
            m.show(MessageRequest{"Are you sure?", std::nullopt, MsgButtons::OkCancel, 2});
        },
        "unexpected message box");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedInput in;
            in.ask(InputRequest{"Enter step 2 theta", std::nullopt, ""});
        },
        "unexpected input box");
}

}  // namespace
}  // namespace orvel
