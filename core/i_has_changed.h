#pragma once

// Sent up from a drop slot when what it holds has changed.
class IHasChanged {
 public:
  virtual ~IHasChanged() = default;
  virtual void HasChanged() = 0;
};
