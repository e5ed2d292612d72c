function RunScript()
	WalkToPoint("customer", {x = "3412", y = "3108", speed = "170"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
