// Chromium's processes under one of its own, read from /proc (Linux): for the benchmarks'
// CPU and memory figures of the renderer and the GPU process.
import {readdirSync, readFileSync} from "node:fs";

// The fields of /proc/PID/stat after the command's name (state, parent, ...).
export function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
}

// `root` and every process below it, each with its Chromium kind ("renderer", "gpu-process",
// ...; "browser" for one without a --type).
export function processesUnder(root) {
  const parent = {};
  for (const d of readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      parent[d] = statFields(d)[1];
    } catch { /* gone meanwhile */ }
  }
  const tree = new Set([String(root)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, pp] of Object.entries(parent)) if (tree.has(pp) && !tree.has(pid)) tree.add(pid), grew = true;
  }
  const out = [];
  for (const pid of tree) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      out.push({pid, kind: /--type=([\w-]+)/.exec(cmd)?.[1] ?? "browser"});
    } catch { /* gone meanwhile */ }
  }
  return out;
}
