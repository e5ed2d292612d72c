function RunScript()
	MoveCameraToPoint("reza", {x = "3400", y = "5000", time = "2", delay = "2"})
	AddLastAction()
end
