#pragma once

#include <array>
#include <string_view>

// The customer looks; a look's name is also its skin name in the skeleton data.
enum class CUSTOMER_TYPE {
  Pavok = 0,
  Nenek = 1,
  Anakpramuka = 2,
  Emak = 3,
  EmakB = 4,
  EmakC = 5,
  Hantu = 6,
  Hijab = 7,
  Hypebeast = 8,
  Kantoran = 9,
  Karyawan = 10,
  Kid1 = 11,
  Kid2 = 12,
  Kid3 = 13,
  Masmas = 14,
  MasmasB = 15,
  Mbakmorquel = 16,
  Mbamba = 17,
  MbambaB = 18,
  NakStm = 19,
  Artis = 20,
  Ojol = 21,
  Oppa = 22,
  Parkir = 23,
  PNS = 24,
  Polisi = 25,
  Preman = 26,
  Quilmarmorquel = 27,
  Rasta = 28,
  Satpam = 29,
  Tantetante = 30,
  Turis = 31,
  Yutuber = 32,
};

inline constexpr int kCustomerTypeCount = 33;

inline constexpr std::array<std::string_view, kCustomerTypeCount> kCustomerTypeNames = {
    "Pavok",  "Nenek",     "Anakpramuka", "Emak",     "EmakB",   "EmakC",  "Hantu",
    "Hijab",  "Hypebeast", "Kantoran",    "Karyawan", "Kid1",    "Kid2",   "Kid3",
    "Masmas", "MasmasB",   "Mbakmorquel", "Mbamba",   "MbambaB", "NakStm", "Artis",
    "Ojol",   "Oppa",      "Parkir",      "PNS",      "Polisi",  "Preman", "Quilmarmorquel",
    "Rasta",  "Satpam",    "Tantetante",  "Turis",    "Yutuber"};

// Skin name of a look; an out-of-range value gets the first look's name.
constexpr std::string_view CustomerTypeName(int look) {
  return look >= 0 && look < kCustomerTypeCount ? kCustomerTypeNames[static_cast<std::size_t>(look)]
                                                : kCustomerTypeNames[0];
}
