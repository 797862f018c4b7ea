// The start-up benchmark's yardstick: a C++ program that does nothing.
int main() {
  return 0;
}
