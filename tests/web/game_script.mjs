// The scripted camel game the browser tests play: recorded from the headless runner's
// autoplay bot, with the summary the bot printed for it.
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {native} from "./harness.mjs";

export const sim = join(native, "furbish-sim");
export const window_program = join(native, "window", "furbish");

// Writes camel.script (the bot's touches, with the house ads kept away, which the headless
// bot never saw) into a fresh folder; returns the folder and the bot's summary line.
export function recordCamelGame() {
  const dir = mkdtempSync(join(tmpdir(), "furbish-web-test-"));
  const recorded = join(dir, "recorded.script");
  const out = execFileSync(sim, ["--autoplay", "camel", "--record", recorded], {encoding: "utf8", maxBuffer: 1 << 28});
  const summary = out.trim().split("\n").map((l) => JSON.parse(l)).find((e) => e.ev === "summary");
  if (!summary) throw new Error("the autoplay bot printed no summary");
  writeFileSync(join(dir, "camel.script"), "ad home empty\nad gameover empty\n" + readFileSync(recorded, "utf8"));
  return {dir, summary};
}

// The coins of each stage as the bot counts them, from a run's events: what the balance
// gained from the salon's start to the bath's, and from the bath's to the dress-up's, what
// purchases took, and the balance at the end.
export function summarise(events) {
  const timeline = events.filter((e) => (e.ev === "set" && e.key === "coin") || (e.ev === "scene" && e.op === "replace"));
  let coin = 0, spent = 0;
  const at = {};
  for (const e of timeline) {
    if (e.ev === "scene") {
      at[e.scene] ??= coin;
      continue;
    }
    if (e.value < coin) spent += coin - e.value;
    coin = e.value;
  }
  return {salon: at.Play2 - at.Play1, bath: at.Play3 - at.Play2, spent, balance: coin};
}

// The commands of `text` due before `seconds` of game time (frames of 1/60 s).
export function scriptUntil(text, seconds) {
  const out = [];
  let frame = 0;
  for (const line of text.split("\n")) {
    const [word, arg, , , , count] = line.trim().split(/\s+/);
    if (word === "wait") frame += Math.round(Number(arg) * 60);
    else if (word === "frames") frame += Number(arg);
    else if (word === "drag") frame += Number(count);
    if (frame >= seconds * 60) break;
    out.push(line);
  }
  return out.join("\n") + "\n";
}
