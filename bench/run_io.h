#pragma once
// What the whole-run timer reads and writes: the dialogue's steps, and the bytes to and from a
// run, each with a time limit so that a run that hangs cannot hang the timer.

#include <string>
#include <vector>

struct Step {
  std::string question;
  std::string keys;
};

// The steps of a dialogue file, two lines each (question, keys), with \r, \n and \\ in
// the keys written as escapes; false when it holds none.
bool ReadDialogue(const char* path, std::vector<Step>& steps);
// Every step's keys, one after the other.
std::string AllKeys(const std::vector<Step>& steps);
// Reads what is there within timeoutMs onto `into`; false at the output's end (or EIO, once
// the terminal's last writer has gone) or when nothing came in time.
bool ReadSome(int fd, std::string& into, int timeoutMs = 10000);
bool WriteAll(int fd, const std::string& bytes);
// Fills `into` with keys as they are taken while reading what comes from `from` (-1: none)
// onto output, until the output ends; closes `into`. False when either stops for longer than
// a run may take.
bool Pump(int into, const std::string& keys, int from, std::string& output);
