// Usage: bench_startup RUNS PROGRAM [PROGRAM...]
// Starts each PROGRAM RUNS times, in turns (each must print "first frame
// after" on standard error and then exit by itself), and prints the median
// and spread of the time from spawn to that line, the median of the child's
// peak resident memory, and how each program compares with the first.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Run {
    double firstFrameMs = -1;
    double peakRssMb = -1;
    int exitCode = -1;
};

Run runOnce(char **argv)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execvp(argv[0], argv);
        _exit(127);
    }
    close(pipeFds[1]);
    Run run;
    std::string pending;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, size_t(got));
        if (run.firstFrameMs < 0 && pending.find("first frame after") != std::string::npos)
            run.firstFrameMs = double(timer.nsecsElapsed()) / 1e6;
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakRssMb = double(usage.ru_maxrss) / 1024.0;
    if (run.exitCode != 0)
        std::fprintf(stderr, "run failed (exit %d): %s\n", run.exitCode, pending.c_str());
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [PROGRAM...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const int programs = argc - 2;
    QList<QList<double>> frames(programs), rss(programs);
    // Taken in turns, so a machine that slows down or speeds up during the
    // run weighs on every program alike.
    for (int round = -1; round < runs; ++round) {
        for (int program = 0; program < programs; ++program) {
            char *command[] = { argv[2 + program], nullptr };
            const auto run = runOnce(command);
            if (run.exitCode != 0 || run.firstFrameMs < 0)
                return 1;
            if (round < 0)
                continue; // warms the file cache
            frames[program] << run.firstFrameMs;
            rss[program] << run.peakRssMb;
        }
    }
    for (int program = 0; program < programs; ++program) {
        const auto &times = frames[program];
        std::printf("%s: first frame median %.1f ms (min %.1f, max %.1f), peak RSS median %.1f MB over %d runs\n",
            argv[2 + program], median(times), *std::min_element(times.begin(), times.end()),
            *std::max_element(times.begin(), times.end()), median(rss[program]), runs);
        if (program > 0)
            std::printf("  against the first: %.2fx the time, %.2fx the memory\n", median(times) / median(frames[0]),
                median(rss[program]) / median(rss[0]));
    }
    return 0;
}
