#pragma once

// The columns of the list window, in their order on screen.
enum class PlanColumn { OriginalName, NewName, Modified, Size, Judgement };

inline constexpr int kPlanColumnCount = int(PlanColumn::Judgement) + 1;
