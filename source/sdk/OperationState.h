#pragma once
/// \file OperationState.h
/// What the undo system and the scene are doing at the moment, for nodes whose destruction or
/// change would otherwise record an undoable step of its own.

namespace kalvex {

/// True while an undoable operation is being executed or an undo or redo step replayed: a
/// change made then belongs to that step and must not record a step of its own.
bool IsOperationRunning();
/// True while a scene is being destroyed (replaced by another, or at exit), its nodes
/// included: they may no longer record undoable changes.
bool IsSceneDestroying();

} // namespace kalvex
