#pragma once

// Operand values: standard numerical attributes, functions, variables and random numbers.

#include <cstdint>

#include "processor/state.h"

namespace orvela {

/// A reference or attribute operand (EvaluateOperand's slow path).
double EvaluateReference(ProcessorState& s, TOperand& op);
/// The value of any operand.
inline double EvaluateOperand(ProcessorState& s, TOperand& op) {
  return PlainNumber(op) ? op.Value : EvaluateReference(s, op);
}
/// The value itself, or, for a parameter reference, that parameter of the active transaction.
int32_t ResolveDirect(ProcessorState& s, uint8_t isParam, int32_t value);
double ReadAttribute(ProcessorState& s, TOperand& op);
void EvaluateFunction(ProcessorState& s, TFunction& f);
void EvaluateVariable(ProcessorState& s, TVariable& v);
double Power(ProcessorState& s, double base, double exponent);

// Random numbers (random_numbers.cpp).
void StepGenerator(TRandomGenerator& g);
void SeedGenerators(ProcessorState& s);
/// Turns the seeded generators into the replication streams of `key`.
void UseStreams(ProcessorState& s, const StreamKey& key);

}  // namespace orvela
