/*
 * Packs a colour and its kind into a small value that can be built and compared at compile time.
 * The constructor is private, so the system colours are made with zero RGB bits, and equality,
 * which compares both fields, keeps them apart from RGB black.
 */
#pragma once

#include <cstdint>

// A cell's colour: an RGB value, or one of the system's colours for window text and window.
class Colour {
 public:
  static constexpr Colour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Colour(Kind::Rgb, (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
  }
  static constexpr Colour WindowText() { return Colour(Kind::WindowText, 0); }
  static constexpr Colour Window() { return Colour(Kind::Window, 0); }

  enum class Kind : std::uint8_t { Rgb, WindowText, Window };
  constexpr Kind kind() const { return kind_; }
  constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(rgb_ >> 16); }
  // The cast drops the red bits: 0x102030 shifted by 8 is 0x1020, which gives 0x20.
  constexpr std::uint8_t green() const { return static_cast<std::uint8_t>(rgb_ >> 8); }
  constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>(rgb_); }
  constexpr bool operator==(const Colour&) const = default;

 private:
  constexpr Colour(Kind kind, std::uint32_t rgb) : rgb_(rgb), kind_(kind) {}
  std::uint32_t rgb_;
  Kind kind_;
};
