#pragma once
// In a build with the leak checker, marks every shared library loaded so far as never to be unloaded. The GL
// driver keeps some allocations of its own until the process ends; once it has been unloaded the checker can
// no longer tell whose they are, so it has to stay mapped for them to be told apart from ours. Elsewhere this
// does nothing.
namespace engine {

void KeepLibrariesLoaded();

}  // namespace engine
