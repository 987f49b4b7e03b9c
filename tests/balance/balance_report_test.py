"""scripts/balance_report.py: the records it collects and what its comparison marks."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))
import balance_report  # noqa: E402


def level(seed, number, **fields):
    record = {"event": "level", "mode": "career", "level": number, "result": "complete", "won": True,
              "frame": 100 * seed + number, "game_time": 1.5 * number}
    record.update(fields)
    return record


class Collect(unittest.TestCase):
    def collected(self, lines):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "lines"), "w", encoding="utf-8") as f:
                f.writelines(lines)
            balance_report.collect(os.path.join(d, "lines"), os.path.join(d, "records"))
            with open(os.path.join(d, "records"), encoding="utf-8") as f:
                return f.read()

    def test_runs_come_in_seed_order_whatever_order_they_ended_in(self):
        runs = {
            ("career", 10): [level(10, 1), level(10, 2), {"event": "summary", "levels_won": 2}],
            ("career", 2): [level(2, 1), {"event": "summary", "levels_won": 1, "error": "stuck"}],
            ("challenge", 2): [dict(level(2, 1), mode="challenge")],
        }
        blocks = [[f"{mode} {seed} {json.dumps(e)}\n" for e in events] for (mode, seed), events in runs.items()]
        forwards = self.collected([line for block in blocks for line in block])
        # Runs on other cores end in another order: the records are the same, byte for byte.
        self.assertEqual(self.collected([line for block in reversed(blocks) for line in block]), forwards)
        records = [json.loads(line) for line in forwards.splitlines()]
        self.assertEqual([(r["run"], r["seed"]) for r in records],
                         [("career", 2), ("career", 2), ("career", 10), ("career", 10), ("career", 10),
                          ("challenge", 2)])
        self.assertEqual([r.get("played") for r in records], [1, None, 1, 2, None, 1])
        # When in the process's life it came is no property of the game.
        self.assertTrue(all("frame" not in r and "game_time" not in r for r in records))
        self.assertEqual(records[1]["error"], "stuck")


class Compare(unittest.TestCase):
    def test_a_doubled_fine_is_beyond_the_spread_and_noise_is_not(self):
        fines = [20, 20, 40, 20, 0, 20, 20, 40, 20, 20]
        cases = [
            ("a doubled fine", fines, [2 * f for f in fines], True),
            ("the same", fines, list(fines), False),
            ("one level's noise", fines, fines[1:] + [40], False),
            ("a share that moved", [1.0] * 50, [1.0] * 40 + [0.0] * 10, True),
            ("nothing to compare with", fines, [], False),
        ]
        for name, a, b, marked in cases:
            with self.subTest(name):
                self.assertEqual(balance_report.beyond_spread(a, b), marked)


if __name__ == "__main__":
    unittest.main()
