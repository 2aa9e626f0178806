#include "package_writer/system_entries_writer.h"

namespace package_writer {

namespace {

void PutCounted(Bytes& out, const std::string& s) {
  Put16(out, static_cast<uint16_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

void PutCounted(Bytes& out, const Bytes& b) {
  Put16(out, static_cast<uint16_t>(b.size()));
  out.insert(out.end(), b.begin(), b.end());
}

}  // namespace

Bytes EntryData(const SystemEntryInput& e) {
  Bytes data;
  switch (e.type) {
    case reg_type::kDword:
      Put32(data, static_cast<uint32_t>(e.number));
      break;
    case reg_type::kQword:
      Put32(data, static_cast<uint32_t>(e.number));
      Put32(data, static_cast<uint32_t>(e.number >> 32));
      break;
    case reg_type::kBinary:
      data = e.binary;
      break;
    case reg_type::kNone:
      break;
    default:
      for (size_t i = 0; i < e.texts.size(); ++i) {
        if (i) data.push_back(0);
        data.insert(data.end(), e.texts[i].begin(), e.texts[i].end());
      }
  }
  return data;
}

Bytes BuildSystemEntries(const std::vector<SystemEntryInput>& entries) {
  Bytes out;
  Put32(out, static_cast<uint32_t>(entries.size()));
  for (const SystemEntryInput& e : entries) {
    Bytes body;
    if (e.kind == SystemEntryInput::kRegistryValue) {
      body.push_back(e.root);
      body.push_back(e.view);
      body.push_back(e.flags);
      body.push_back(0);  // depth: the setup's to fill in its record
      Put32(body, e.type);
      PutCounted(body, e.key);
      PutCounted(body, e.name);
      PutCounted(body, EntryData(e));
    } else {
      body.push_back(e.scope);
      body.push_back(e.operation);
      body.push_back(0);
      body.push_back(0);
      PutCounted(body, e.variable);
      PutCounted(body, e.texts.empty() ? std::string() : e.texts[0]);
      PutCounted(body, std::string());
    }
    out.push_back(static_cast<uint8_t>(e.kind));
    Put16(out, static_cast<uint16_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

Bytes BuildRegistryKeysSection(const std::vector<OwnedKey>& keys) {
  Bytes body;
  Put32(body, static_cast<uint32_t>(keys.size()));
  for (const OwnedKey& k : keys) {
    Put32(body, 0x80000000u + k.root);
    PutCounted(body, k.key);
  }
  Bytes out;
  Put16(out, 4663);
  Put16(out, 0);
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace package_writer
