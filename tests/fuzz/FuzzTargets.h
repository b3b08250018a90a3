#pragma once

// Fuzz targets over the pure rules. Each takes arbitrary bytes, builds its input from them and
// aborts with a message when a rule breaks its own promise. Shared by the bounded random
// driver and the libFuzzer entry points.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

using Target = void (*)(const std::uint8_t* data, std::size_t size);

void InputRules(const std::uint8_t* data, std::size_t size);
void DetailRules(const std::uint8_t* data, std::size_t size);
void Rounding(const std::uint8_t* data, std::size_t size);
void SearchMatch(const std::uint8_t* data, std::size_t size);
void Template(const std::uint8_t* data, std::size_t size);
void SettingsNames(const std::uint8_t* data, std::size_t size);

// Inputs a target found acceptable and went on with (templates that were laid out).
extern long long Accepted;
// The number of the input running (from 0), named when a target fails; -1 when not counted.
extern long long InputNumber;

// The target of a name, or nullptr.
Target TargetNamed(const QByteArray& name);
// What the target of a name puts to the test, for the reliability table; empty for no target.
QString RuleNamed(const QByteArray& name);

// The reference reading of an encoded settings name, for the round trip.
QString DecodeName(const QString& encoded);

// True when no surrogate in the text stands without its partner.
bool WellFormed(const QString& text);

} // namespace fuzz
