/*
 * Keeps one list of subscribers per signal type and calls them in the order they were added. While
 * a broadcast of a type runs, its list only grows: removals just set a flag, and the flagged
 * entries are erased once no broadcast of that type is running, so handlers may subscribe,
 * unsubscribe or broadcast again.
 */
#include "platform/signal_bus.h"

namespace platform {

SignalBus& SignalBus::Instance() {
  static SignalBus bus;
  return bus;
}

void SignalBus::Add(std::type_index type, Entry entry) {
  auto& channel = channels_[type];
  if (!channel) channel = std::make_unique<Channel>();
  for (const Entry& e : channel->entries) {
    // A repeated owner and key is ignored, but a removed entry doesn't count: unsubscribing and
    // subscribing again inside a broadcast appends a new entry.
    if (!e.removed && e.owner == entry.owner && e.key == entry.key) return;
  }
  channel->entries.push_back(entry);
}

void SignalBus::Remove(std::type_index type, const void* owner, const void* key) {
  auto it = channels_.find(type);
  if (it == channels_.end()) return;
  Channel& channel = *it->second;
  for (Entry& e : channel.entries) {
    if (!e.removed && e.owner == owner && e.key == key) {
      e.removed = true;
      channel.needsCompaction = true;
    }
  }
  if (channel.broadcasting == 0 && channel.needsCompaction) {
    std::erase_if(channel.entries, [](const Entry& e) { return e.removed; });
    channel.needsCompaction = false;
  }
}

void SignalBus::UnsubscribeAll(const void* object) {
  for (auto& [type, channel] : channels_) {
    for (Entry& e : channel->entries) {
      if (!e.removed && e.owner == object) {
        e.removed = true;
        channel->needsCompaction = true;
      }
    }
    if (channel->broadcasting == 0 && channel->needsCompaction) {
      std::erase_if(channel->entries, [](const Entry& e) { return e.removed; });
      channel->needsCompaction = false;
    }
  }
}

bool SignalBus::Dispatch(std::type_index type, const void* signal) {
  auto it = channels_.find(type);
  if (it == channels_.end()) return false;
  Channel& channel = *it->second;  // channels are never removed while broadcasting
  bool handled = false;
  ++channel.broadcasting;
  // Index walk: handlers may subscribe (appending) during the broadcast; those
  // added now wait for the next one.
  const std::size_t count = channel.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied because a handler that subscribes can make the vector reallocate; read afresh at each
    // step, so an entry removed by an earlier handler is skipped.
    Entry e = channel.entries[i];
    if (e.removed) continue;
    // The call stands left of ||, so later handlers run even after one has handled the signal.
    handled = e.call(e.object, signal) || handled;
  }
  --channel.broadcasting;
  if (channel.broadcasting == 0 && channel.needsCompaction) {
    std::erase_if(channel.entries, [](const Entry& e) { return e.removed; });
    channel.needsCompaction = false;
  }
  return handled;
}

}  // namespace platform
